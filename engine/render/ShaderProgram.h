#pragma once
// A GLSL ES 1.00 vertex + fragment pair. Sources are kept so the program can
// be built lazily: with a GL context current it compiles at once (and a
// broken pair answers false); without one it waits for the GL backend's first use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class ShaderProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_PROJECTION = "u_projection";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    static constexpr unsigned VERTEX_ATTRIB_POSITION = 0;
    static constexpr unsigned VERTEX_ATTRIB_COLOR = 1;
    static constexpr unsigned VERTEX_ATTRIB_TEX_COORD = 2;

    static RefPtr<ShaderProgram> createWithByteArrays(const std::string& vertexSource,
                                                      const std::string& fragmentSource);
    // Files are looked up through FileUtils' search paths.
    static RefPtr<ShaderProgram> createWithFilenames(const std::string& vertexFile,
                                                     const std::string& fragmentFile);
    // The position/colour/texture program every sprite uses unless told otherwise.
    static RefPtr<ShaderProgram> createDefault();
    static const char* defaultVertexSource();
    static const char* defaultFragmentSource();

    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    void bindAttribLocation(const std::string& name, unsigned index);
    // Answers false with the GL info log in one log line; true when deferred.
    bool link();
    // Points the texture sampler at unit 0.
    void updateUniforms();

    // A compile or link failed (now or at a deferred build); draws fall back to the default.
    bool hasFailed() const { return failed_; }
    // Built and linked for the current GL context.
    bool isLinked() const;

    // --- for the GL backend ---------------------------------------------------
    // Each GL backend announces its context; 0 means none is current.
    static void setCurrentContextId(uint64_t id);
    static uint64_t getCurrentContextId();
    // Builds (or rebuilds, for a new context) from the kept sources; false when broken.
    bool prepareForCurrentContext();
    unsigned getProgramName() const { return program_; }
    int getAttribLocation(unsigned attrib) const { return attribLocations_[attrib]; }
    int getProjectionLocation() const { return projectionLocation_; }

protected:
    ShaderProgram() = default;
    ~ShaderProgram() override;

private:
    bool compileForCurrentContext();
    bool linkForCurrentContext();
    void releaseGLObjects();

    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::pair<std::string, unsigned>> attribBindings_;
    uint64_t contextId_ = 0;  // the context the GL objects below live in
    unsigned program_ = 0;
    unsigned vertexShader_ = 0;
    unsigned fragmentShader_ = 0;
    bool linked_ = false;
    bool failed_ = false;
    int attribLocations_[3] = {-1, -1, -1};
    int projectionLocation_ = -1;
    int textureLocation_ = -1;
};

}  // namespace engine
