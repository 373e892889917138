#pragma once
// Single-byte XOR transform of a string; applying it twice gives the text back.
#include <string>

class Encryption {
public:
    Encryption() = delete;
    static std::string xorCalc(int key, const char* text);
    static std::string xorCalc(int key, const std::string& text);
};
