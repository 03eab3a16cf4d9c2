#pragma once
// Arrays, lists, 2-D int arrays, vectors and dictionaries stored as one text each in the preference
// store. The text formats are fixed (saved games depend on them): int 3,0,12 -> "3|0|12"; bools
// "True|False"; 2-D rows "1,2,|3,4,|"; dictionaries "1,5|2,7". A stored text that does not parse
// (hand-edited or damaged) reads as the caller's default, with a log line, never an exception.

#include "engine/core/math/Vector3.h"

#include <string>
#include <utility>
#include <vector>

namespace Vantora {

class PlayerPrefsX {
public:
    PlayerPrefsX() = delete;

    // Dictionaries keep their insertion order, which is the order they are written in.
    using IntDictionary = std::vector<std::pair<int, int>>;
    using StringDictionary = std::vector<std::pair<int, std::string>>;

    static bool SetIntArray(const std::string& key, const std::vector<int>& values);
    static std::vector<int> GetIntArray(const std::string& key);
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);

    static bool SetFloatArray(const std::string& key, const std::vector<float>& values);
    static std::vector<float> GetFloatArray(const std::string& key);
    static std::vector<float> GetFloatArray(const std::string& key, float defaultValue, int defaultSize);

    static bool SetBoolArray(const std::string& key, const std::vector<bool>& values);
    static std::vector<bool> GetBoolArray(const std::string& key);
    static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int defaultSize);

    static bool SetVector3(const std::string& key, const engine::Vector3& value);
    static engine::Vector3 GetVector3(const std::string& key);

    static bool SetStringArray(const std::string& key, char separator, const std::vector<std::string>& values);
    static bool SetStringArray(const std::string& key, const std::vector<std::string>& values);
    static std::vector<std::string> GetStringArray(const std::string& key, char separator);
    static std::vector<std::string> GetStringArray(const std::string& key);
    static std::vector<std::string> GetStringArray(const std::string& key, char separator,
                                                   const std::string& defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue,
                                                   int defaultSize);

    // Lists are written and read as the arrays of their elements.
    static bool SetIntList(const std::string& key, const std::vector<int>& values) { return SetIntArray(key, values); }
    static bool SetBoolList(const std::string& key, const std::vector<bool>& values) { return SetBoolArray(key, values); }
    static bool SetStringList(const std::string& key, const std::vector<std::string>& values) {
        return SetStringArray(key, values);
    }
    static std::vector<int> GetIntList(const std::string& key) { return GetIntArray(key); }
    static std::vector<int> GetIntList(const std::string& key, int defaultValue, int defaultSize) {
        return GetIntArray(key, defaultValue, defaultSize);
    }
    static std::vector<bool> GetBoolList(const std::string& key) { return GetBoolArray(key); }
    static std::vector<bool> GetBoolList(const std::string& key, bool defaultValue, int defaultSize) {
        return GetBoolArray(key, defaultValue, defaultSize);
    }
    static std::vector<std::string> GetStringList(const std::string& key) { return GetStringArray(key); }
    static std::vector<std::string> GetStringList(const std::string& key, const std::string& defaultValue,
                                                  int defaultSize) {
        return GetStringArray(key, defaultValue, defaultSize);
    }

    // rows x columns; every row must have the same length.
    static bool Set2DIntArray(const std::string& key, const std::vector<std::vector<int>>& values);
    static std::vector<std::vector<int>> Get2DIntArray(const std::string& key);
    static std::vector<std::vector<int>> Get2DIntArray(const std::string& key, int defaultValue, int defaultRows,
                                                       int defaultColumns);

    static bool SetIntDictionary(const std::string& key, const IntDictionary& values);
    static IntDictionary GetIntDictionary(const std::string& key);
    static bool SetStringDictionary(const std::string& key, const StringDictionary& values);
    static StringDictionary GetStringDictionary(const std::string& key);
};

}  // namespace Vantora
