#pragma once
// The failures that reach the standard error box. Every event handler runs
// inside the dispatch of ErrorBox.h, which catches these (and any other
// std::exception) and shows their message.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message), Text(Message) {}
    // The whole message: what() would end at a NUL that a refused text holds.
    const std::string& Message() const { return Text; }

private:
    std::string Text;
};

// A text that is not a number. The message holds the refused text unchanged.
class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& refusedText)
        : Exception("'" + refusedText + "' is not a valid integer value")
    {
    }
};

// A list asked for an entry it does not have.
class EListError : public Exception {
public:
    explicit EListError(int index) : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};
