/*
 * XORs every byte of a string with the key's low eight bits, so key 0x141 acts like 0x41; null
 * text gives an empty string.
 */
#include "Utils/Encryption.h"

std::string Encryption::xorCalc(int key, const char* text) {
    if (!text) return {};
    return xorCalc(key, std::string(text));
}

std::string Encryption::xorCalc(int key, const std::string& text) {
    const char mask = static_cast<char>(key & 0xff);
    std::string out = text;
    for (char& c : out) c = static_cast<char>(c ^ mask);
    return out;
}
