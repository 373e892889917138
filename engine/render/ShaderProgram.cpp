/*
 * Compiles and links GLSL pairs and ties each built program to one GL context by comparing its own
 * context id with the current id shared by the whole file. Creation compiles at once when a
 * context is current; otherwise the kept sources and attribute bindings wait until link or
 * prepareForCurrentContext runs with one. Attribute bindings must come before the link and
 * uniforms after it, the order createDefault follows. A failed compile or link sets failed_, and
 * from then on both link and prepareForCurrentContext refuse without trying again.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// Changing this id makes the programs built under the old one stale at once, without visiting
// them. A new context therefore needs an id of its own: with a repeated id, old object names would
// pass for live ones.
uint64_t currentContextId = 0;

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating null in the length, so 1 still means an empty log.
    if (length <= 1) return "(no log)";
    std::string text(static_cast<size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // The buffer was sized with room for the terminator, so the string is cut at the first null to
    // keep it out of the log line.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    // One log line: fold the driver's multi-line message.
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Returns 0 on failure, which GL never hands out as a shader name, so callers can test for it. The
// info log has to be read before the shader is deleted.
GLuint compileShader(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logError("ShaderProgram: %s shader does not compile: %s",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const char* kDefaultVertex = R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kDefaultFragment = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";
}  // namespace

void ShaderProgram::setCurrentContextId(uint64_t id) { currentContextId = id; }
uint64_t ShaderProgram::getCurrentContextId() { return currentContextId; }

const char* ShaderProgram::defaultVertexSource() { return kDefaultVertex; }
const char* ShaderProgram::defaultFragmentSource() { return kDefaultFragment; }

RefPtr<ShaderProgram> ShaderProgram::createWithByteArrays(const std::string& vertexSource,
                                                          const std::string& fragmentSource) {
    RefPtr<ShaderProgram> program = retained(new ShaderProgram());
    if (!program->initWithByteArrays(vertexSource, fragmentSource)) return nullptr;
    return program;
}

RefPtr<ShaderProgram> ShaderProgram::createWithFilenames(const std::string& vertexFile,
                                                         const std::string& fragmentFile) {
    RefPtr<ShaderProgram> program = retained(new ShaderProgram());
    if (!program->initWithFilenames(vertexFile, fragmentFile)) return nullptr;
    return program;
}

// Without a current context, link answers true and updateUniforms does nothing, so the caller gets
// an unbuilt program that already carries its three bindings.
RefPtr<ShaderProgram> ShaderProgram::createDefault() {
    RefPtr<ShaderProgram> program = createWithByteArrays(kDefaultVertex, kDefaultFragment);
    if (!program) return nullptr;
    program->bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) return nullptr;
    program->updateUniforms();
    return program;
}

ShaderProgram::~ShaderProgram() { releaseGLObjects(); }

bool ShaderProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        logWarning("ShaderProgram: empty shader source");
        return false;
    }
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    // With no context the answer is true although nothing was compiled; a broken source then shows
    // up only at the first build.
    if (currentContextId != 0) return compileForCurrentContext();
    return true;
}

bool ShaderProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string sources[2];
    const std::string* names[2] = {&vertexFile, &fragmentFile};
    for (int i = 0; i < 2; ++i) {
        std::string path = files->fullPathForFilename(*names[i]);
        if (path.empty()) {
            logError("ShaderProgram: cannot find %s", names[i]->c_str());
            return false;
        }
        sources[i] = files->getStringFromFile(path);
    }
    return initWithByteArrays(sources[0], sources[1]);
}

void ShaderProgram::bindAttribLocation(const std::string& name, unsigned index) {
    // One entry is kept per name, so binding a name again replaces its index and a later rebuild
    // replays only the latest choice.
    auto it = std::find_if(attribBindings_.begin(), attribBindings_.end(),
                           [&](const auto& binding) { return binding.first == name; });
    if (it != attribBindings_.end()) {
        it->second = index;
    } else {
        attribBindings_.emplace_back(name, index);
    }
    // Takes effect at the next link, as in GL.
    if (program_ != 0 && contextId_ == currentContextId) glBindAttribLocation(program_, index, name.c_str());
}

bool ShaderProgram::link() {
    if (failed_) return false;
    if (currentContextId == 0) return true;  // built at first use
    // Compiles only when the objects are not from this context, as after a deferred creation; a
    // program compiled at creation goes straight to the link.
    if (contextId_ != currentContextId && !compileForCurrentContext()) return false;
    return linkForCurrentContext();
}

void ShaderProgram::updateUniforms() {
    if (!linked_ || contextId_ != currentContextId) return;
    glUseProgram(program_);
    // glUniform1i writes to the program in use, hence the glUseProgram before it, and this program
    // stays in use afterwards. The location is -1 when the shader has no active u_texture.
    if (textureLocation_ >= 0) glUniform1i(textureLocation_, 0);
}

bool ShaderProgram::isLinked() const {
    // The last test matters because two ids of 0 would compare equal while no context is current.
    return linked_ && contextId_ == currentContextId && currentContextId != 0;
}

bool ShaderProgram::prepareForCurrentContext() {
    if (failed_ || currentContextId == 0) return false;
    if (isLinked()) return true;
    // A program that was compiled here but never linked skips this step and keeps its shaders.
    if (contextId_ != currentContextId || program_ == 0) {
        if (!compileForCurrentContext()) return false;
    }
    if (!linkForCurrentContext()) return false;
    updateUniforms();
    return true;
}

bool ShaderProgram::compileForCurrentContext() {
    // Objects of an earlier context died with it; never delete them through this one.
    if (contextId_ == currentContextId) {
        releaseGLObjects();
    }
    program_ = vertexShader_ = fragmentShader_ = 0;
    linked_ = false;
    contextId_ = currentContextId;
    vertexShader_ = compileShader(GL_VERTEX_SHADER, vertexSource_);
    if (vertexShader_ == 0) {
        failed_ = true;
        return false;
    }
    fragmentShader_ = compileShader(GL_FRAGMENT_SHADER, fragmentSource_);
    if (fragmentShader_ == 0) {
        // Frees the vertex shader that did compile. The release must come before the names are
        // lost, and it also clears them.
        releaseGLObjects();
        failed_ = true;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    // Bindings live in the GL program object and a new one starts with none, so the kept list is
    // replayed before each link.
    for (const auto& binding : attribBindings_)
        glBindAttribLocation(program_, binding.second, binding.first.c_str());
    return true;
}

bool ShaderProgram::linkForCurrentContext() {
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("ShaderProgram: program does not link: %s", infoLog(program_, true).c_str());
        releaseGLObjects();
        failed_ = true;
        return false;
    }
    linked_ = true;
    // Locations are read back after every link because a program may bind its attributes elsewhere
    // or leave them to the driver; -1 marks one the shader does not use.
    attribLocations_[VERTEX_ATTRIB_POSITION] = glGetAttribLocation(program_, ATTRIBUTE_NAME_POSITION);
    attribLocations_[VERTEX_ATTRIB_COLOR] = glGetAttribLocation(program_, ATTRIBUTE_NAME_COLOR);
    attribLocations_[VERTEX_ATTRIB_TEX_COORD] = glGetAttribLocation(program_, ATTRIBUTE_NAME_TEX_COORD);
    projectionLocation_ = glGetUniformLocation(program_, UNIFORM_NAME_PROJECTION);
    textureLocation_ = glGetUniformLocation(program_, UNIFORM_NAME_TEXTURE);
    return true;
}

void ShaderProgram::releaseGLObjects() {
    // Names from another context may belong to unrelated objects in this one, so in that case they
    // are only zeroed, not deleted.
    if (contextId_ != 0 && contextId_ == currentContextId) {
        if (program_) glDeleteProgram(program_);
        if (vertexShader_) glDeleteShader(vertexShader_);
        if (fragmentShader_) glDeleteShader(fragmentShader_);
    }
    program_ = vertexShader_ = fragmentShader_ = 0;
    linked_ = false;
}

}  // namespace engine
