#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

class Program {
public:
    /// Throws `std::runtime_error` with the driver's message when the sources do not build.
    Program(const std::string& vertexSource, const std::string& fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Use() const { glUseProgram(name_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(name_, name); }

private:
    GLuint name_;
};

}  // namespace engine::gl
