#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

/// A fault in code or data. It ends the routine or callback that met it and is recorded on the `Application`.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The type's name without its namespace.
std::string TypeName(const std::type_info& type);

/// The remedy for a misspelt name: "did you mean 'x'?", or a list of what is allowed.
std::string Suggest(std::string_view wrong, const std::vector<std::string>& known);

}  // namespace engine
