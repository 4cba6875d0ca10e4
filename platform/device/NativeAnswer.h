#pragma once

#include <string>

#include "platform/device/NativeValue.h"

namespace Platform {

// Where an asynchronous native call answers: the receiver object's name and its success and
// error methods, the first three arguments of every such call.
class NativeAnswer {
public:
    static constexpr std::size_t ArgumentCount = 3;

    // Throws NativeCallError when the first three arguments are not strings.
    static NativeAnswer FromArguments(const NativeArguments& arguments);

    void Success(std::string argument) const;
    void Error(std::string argument) const;

private:
    NativeAnswer(std::string receiver, std::string success, std::string error);

    std::string _receiver;
    std::string _success;
    std::string _error;
};

}  // namespace Platform
