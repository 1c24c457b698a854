/*
 * Compiles a vertex and a fragment shader and links them into one GL program, turning a failure at
 * either stage into an exception that carries the driver's log.
 */
#include "engine/render/gl/program.h"

#include <array>
#include <stdexcept>

namespace engine::gl {
namespace {

void Attach(GLuint program, GLenum stage, const std::string& source) {
    // GLSL ES wants the version line before anything else, so it is passed as a separate first
    // part, and the sources must not bring their own.
    const std::array parts{"#version 300 es\nprecision highp float;\n", source.c_str()};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, parts.size(), parts.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // The program keeps the shader alive.
    glDeleteShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // Holds up to 1023 characters of the log; a longer one is cut. Zero filling keeps the text
        // terminated even if the driver writes nothing.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        throw std::runtime_error(std::string("a shader does not compile: ") + log.data());
    }
}

}  // namespace

Program::Program(const std::string& vertexSource, const std::string& fragmentSource) : name_(glCreateProgram()) {
    Attach(name_, GL_VERTEX_SHADER, vertexSource);
    Attach(name_, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(name_);

    GLint linked = GL_FALSE;
    glGetProgramiv(name_, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(name_, log.size(), nullptr, log.data());
        throw std::runtime_error(std::string("a shader does not link: ") + log.data());
    }
}

Program::~Program() {
    glDeleteProgram(name_);
}

}  // namespace engine::gl
