/*
 * Compiles and links the renderer's shader programs and keeps the light that the mesh programs
 * share. Variants of a program use the same sources and differ in the prefix: the version line,
 * then a define or none. Build has to come first, since it sets the GL flavour that BuildBatch
 * reads through Prefix. A program id of 0 means not built, which SetLight and BuildBatch test.
 */
#include "engine/render/RenderPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderSources.h"

namespace eng {
namespace {

// What the plain programs are built with, after the version line.
constexpr const char* PlainDefine = "#define PLAIN 1\n";
// What the streamed quads' program for pictures alone (no glyph among them) is built with.
constexpr const char* ImageDefine = "#define IMAGE 1\n";

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The prefix goes in front of both sources because a #version line has to come before any other
// code.
GLuint Link(const std::string& prefix, const char* vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, prefix + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, prefix + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting here only marks the shaders: they stay while attached and go with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool LinkMesh(MeshProgram& m, const std::string& prefix, const char* vs, const char* fs, std::string& error) {
    m.id = Link(prefix, vs, std::string(shaders::Lighting) + fs, error);
    if (!m.id) return false;
    // A uniform the linked program does not use gives -1, which glUniform calls ignore, so Light
    // can set a variant's uniforms without checking.
    m.viewProj = glGetUniformLocation(m.id, "uViewProj");
    m.texture = glGetUniformLocation(m.id, "uTexture");
    m.lightDir = glGetUniformLocation(m.id, "uLightDirection");
    m.lightColor = glGetUniformLocation(m.id, "uLightColor");
    m.ambient = glGetUniformLocation(m.id, "uAmbient");
    m.lit = glGetUniformLocation(m.id, "uLit");
    m.emission = glGetUniformLocation(m.id, "uEmission");
    return true;
}

bool LinkQuads(QuadProgram& q, const std::string& prefix, std::string& error) {
    q.id = Link(prefix, shaders::SpriteVertex, shaders::SpriteFragment, error);
    if (!q.id) return false;
    q.viewProj = glGetUniformLocation(q.id, "uViewProj");
    q.texture = glGetUniformLocation(q.id, "uTexture");
    return true;
}

void Light(const MeshProgram& m, Vec3 direction, Vec3 color, Vec3 ambient) {
    // glUniform writes to the program in use, so this one is made current, and it stays so
    // afterwards.
    glUseProgram(m.id);
    glUniform3f(m.lightDir, direction.x, direction.y, direction.z);
    glUniform3f(m.lightColor, color.x, color.y, color.z);
    glUniform3f(m.ambient, ambient.x, ambient.y, ambient.z);
}

template <typename P>
void Drop(P& p) {
    if (p.id) glDeleteProgram(p.id);
    // Back to id 0 and locations -1, so dropping twice does nothing.
    p = P{};
}

}  // namespace

std::string RenderPrograms::Prefix() const {
    // GLSL ES has no default float precision in fragment shaders, so the prefix has to state one.
    return gles_ ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\nprecision mediump sampler2DArray;\n"
                 : "#version 330 core\n";
}

bool RenderPrograms::Build(bool gles, std::string& error) {
    gles_ = gles;
    const std::string prefix = Prefix();
    const std::string plainPrefix = prefix + PlainDefine;
    // The chain stops at the first failure, so error holds that one's message; Delete then drops
    // the programs already linked.
    const bool built = LinkMesh(mesh, prefix, shaders::MeshVertex, shaders::MeshFragment, error) &&
                       LinkMesh(meshPlain, plainPrefix, shaders::MeshVertex, shaders::MeshFragment, error) &&
                       LinkQuads(glyphs, prefix, error) && LinkQuads(plain, plainPrefix, error) &&
                       LinkQuads(images, prefix + ImageDefine, error);
    if (!built) Delete();
    return built;
}

bool RenderPrograms::BuildBatch() {
    // One attempt only: a success or a failure is answered from here until Delete clears both.
    if (batch.id || batchFailed_) return batch.id != 0;
    std::string error;
    if (!LinkMesh(batch, Prefix(), shaders::BatchVertex, shaders::BatchFragment, error) ||
        !LinkMesh(batchPlain, Prefix() + PlainDefine, shaders::BatchVertex, shaders::BatchFragment, error)) {
        // batch may have linked before batchPlain failed; it goes too, so HasBatch stays false.
        Drop(batch);
        Drop(batchPlain);
        batchFailed_ = true;
        Log::Line("renderer: %s; every mesh is drawn instanced", error.c_str());
        return false;
    }
    // SetLight may have run before these existed, so they take the light it stored.
    Light(batch, lightDir_, lightColor_, ambient_);
    Light(batchPlain, lightDir_, lightColor_, ambient_);
    return true;
}

void RenderPrograms::SetLight(Vec3 direction, Vec3 color, Vec3 ambient) {
    lightDir_ = direction;
    lightColor_ = color;
    ambient_ = ambient;
    for (const MeshProgram* m : {&mesh, &meshPlain, &batch, &batchPlain})
        if (m->id) Light(*m, direction, color, ambient);
}

void RenderPrograms::Delete() {
    Drop(mesh);
    Drop(meshPlain);
    Drop(batch);
    Drop(batchPlain);
    Drop(glyphs);
    Drop(images);
    Drop(plain);
    batchFailed_ = false;
}

}  // namespace eng
