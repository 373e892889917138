/*
 * Draws a red sprite through different shader programs and judges them by the pixel read back from
 * its centre, by the program's own state and by the log. A program is built from a pair of
 * sources, gets its attributes bound, is linked, and only then is given to the sprite. The tests
 * cover a pair that works, pairs that fail at each stage, missing files, and programs made before
 * there is a context, which are built when first drawn.
 */
#include "GLTestFixture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

using engine::Node;
using engine::RefPtr;
using engine::ShaderProgram;
using engine::Sprite;

namespace {
class ShaderProgramTest : public GLTestFixture {
protected:
    void SetUp() override {
        GLTestFixture::SetUp();
        // A skip in the base class only leaves the base SetUp, so this one has to stop by itself
        // before it touches anything that needs the context.
        if (IsSkipped()) return;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
        root = Node::create();
        sprite = Sprite::createWithSpriteFrameName("red.png");
        sprite->setPosition(20, 30);
        // Enlarged so that the pixel read at the centre lies well away from the sprite's edges.
        sprite->setScale(8);
        root->addChild(sprite);
    }

    // The game's way of greying a sprite: build, bind the three attributes,
    // link, refresh uniforms, and only then hand the program over.
    static bool applyProgram(Sprite* target, RefPtr<ShaderProgram> program) {
        // Creating a program may already have failed and given null; the sprite then keeps the
        // program it has.
        if (!program) return false;
        // OpenGL applies attribute bindings at the next link, so all three must be made before
        // link() or the quad's data would not reliably reach the right inputs.
        program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_POSITION,
                                    ShaderProgram::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_COLOR, ShaderProgram::VERTEX_ATTRIB_COLOR);
        program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_TEX_COORD,
                                    ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
        // Leaves before the sprite is touched, so a failed link cannot change how it is drawn.
        if (!program->link()) return false;
        program->updateUniforms();
        target->setShaderProgram(program);
        return true;
    }

    // Each call draws a new frame. Tests also rely on that to make a program build at its first
    // use.
    uint32_t centrePixel() {
        RefPtr<engine::Image> frame = drawAndRead(root.get());
        return pixelAtPoint(frame.get(), 20, 30);
    }

    RefPtr<Node> root;
    RefPtr<Sprite> sprite;
};

// Red through the grey shader: luma 0.299.
constexpr uint32_t kGreyRed = 0x4C4C4CFF;
}  // namespace

TEST_F(ShaderProgramTest, AGreyPairFromFilesBuildsAndTurnsTheSpriteGrey) {
    EXPECT_TRUE(near(centrePixel(), 0xFF0000FF));
    ASSERT_TRUE(applyProgram(sprite.get(), ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh")));
    EXPECT_TRUE(sprite->getShaderProgram()->isLinked());
    // Full red times 0.299 is 76, which is 0x4C in each colour channel.
    EXPECT_TRUE(near(centrePixel(), kGreyRed));
}

TEST_F(ShaderProgramTest, ABrokenPairFailsWithTheDriverLogAndLeavesTheSpriteAsItWas) {
    // Starts from grey, not from the default program, so that keeping the old program (grey) can
    // be told from falling back to the default (red).
    ASSERT_TRUE(applyProgram(sprite.get(), ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh")));
    ShaderProgram* grey = sprite->getShaderProgram();

    const std::string vertex = ShaderProgram::defaultVertexSource();
    const std::string fragment = ShaderProgram::defaultFragmentSource();
    struct Case {
        const char* name;
        std::string vertex, fragment;
        const char* logged;
    };
    const Case cases[] = {
        {"vertex syntax", "void main() { gl_Position = ; }", fragment, "vertex shader does not compile"},
        {"fragment syntax", vertex, "void main() { gl_FragColor = vec4(1.0) }",
         "fragment shader does not compile"},
        // Each compiles alone; the fragment reads a varying the vertex never writes.
        {"link", vertex,
         "precision mediump float; varying vec4 v_elsewhere; void main() { gl_FragColor = v_elsewhere; }",
         "does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are exact, so each case needs an empty log.
        logLines.clear();
        RefPtr<ShaderProgram> broken = ShaderProgram::createWithByteArrays(c.vertex, c.fragment);
        EXPECT_FALSE(applyProgram(sprite.get(), broken));
        EXPECT_EQ(linesContaining(c.logged), 1u);
        EXPECT_EQ(logLines.size(), 1u) << "one line, with the driver's log folded in";
        // A bad pair may come back as null or as an object marked failed; the test accepts both,
        // but a failed object must also be refused when set directly.
        if (broken) {
            EXPECT_TRUE(broken->hasFailed());
            sprite->setShaderProgram(broken);  // refused
        }
        EXPECT_EQ(sprite->getShaderProgram(), grey);
        EXPECT_TRUE(near(centrePixel(), kGreyRed));
    }
}

TEST_F(ShaderProgramTest, MissingShaderFilesGiveNoProgram) {
    // One missing file of the two is enough to give no program, and the log must name that file.
    EXPECT_EQ(ShaderProgram::createWithFilenames("gray.vsh", "no_such.fsh"), nullptr);
    EXPECT_EQ(linesContaining("no_such.fsh"), 1u);
    EXPECT_EQ(ShaderProgram::createWithByteArrays("", ShaderProgram::defaultFragmentSource()), nullptr);
}

TEST_F(ShaderProgramTest, AProgramMadeWithoutAContextBuildsAtFirstUse) {
    // No backend, no context: sources are kept and nothing is checked yet.
    engine::Director::getInstance()->getRenderer()->setBackend(nullptr);
    RefPtr<ShaderProgram> grey = ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh");
    RefPtr<ShaderProgram> broken =
        ShaderProgram::createWithByteArrays(ShaderProgram::defaultVertexSource(), "void main() { oops }");
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(broken, nullptr);
    // With no context there is nothing to compile with, so link() answers true even for the broken
    // source. Here true does not mean that the program will work.
    EXPECT_TRUE(grey->link());
    EXPECT_TRUE(broken->link());

    auto backend = engine::GLRenderBackend::create();
    ASSERT_NE(backend, nullptr);
    // Taken before the move below, which hands the backend to the renderer and leaves the local
    // pointer empty.
    gl = backend.get();
    engine::Director::getInstance()->getRenderer()->setBackend(std::move(backend));

    sprite->setShaderProgram(grey);
    // The draw has to come before the isLinked check, because it is what builds the program.
    EXPECT_TRUE(near(centrePixel(), kGreyRed));
    EXPECT_TRUE(grey->isLinked());

    // The broken one fails when first drawn; the quad falls back to the default program.
    RefPtr<Sprite> other = Sprite::createWithSpriteFrameName("red.png");
    // Not built yet, so nothing marks it as failed and it is accepted here, unlike the failed
    // program in the test above.
    other->setShaderProgram(broken);
    // Both sprites stand at the same point; with the grey one gone, the pixel can only come from
    // the other.
    sprite->removeFromParent();
    other->setPosition(20, 30);
    other->setScale(8);
    root->addChild(other);
    logLines.clear();
    EXPECT_TRUE(near(centrePixel(), 0xFF0000FF));
    EXPECT_TRUE(broken->hasFailed());
    EXPECT_EQ(linesContaining("fragment shader does not compile"), 1u);
    // Drawn again only to see whether the second frame adds another log line.
    centrePixel();
    EXPECT_EQ(linesContaining("fragment shader does not compile"), 1u) << "logged once, not every frame";
}
