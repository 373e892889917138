/*
 * Builds a shader program from two files, fixes its attribute slots, links it and hands it to the
 * sprite; each early return comes before the sprite is touched.
 */
#include "Utils/ShaderFunction.h"

#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Sprite.h"

using engine::ShaderProgram;

void ShaderFunction::graySprite(engine::Sprite* sprite) {
    if (!sprite) return;
    engine::RefPtr<ShaderProgram> program = ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh");
    if (!program) return;
    // Attribute locations take effect only at link time, so these bindings must come before
    // link().
    program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_POSITION,
                                ShaderProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_COLOR, ShaderProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_TEX_COORD,
                                ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) return;
    program->updateUniforms();
    sprite->setShaderProgram(program);
}
