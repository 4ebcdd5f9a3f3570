#pragma once
// The argument-file reader: a text file of bracketed key lines, each followed
// by its value lines. One reader reads one file and answers lookups by key.
//
// Password values are stored in a position-dependent substitution form whose
// sixteen alphabets are read, on the first password asked for, from the file
// that the setting "ArgumentFile"/"sAlphabetFile" names, else from the file
// shipped with the library: share/ycommand/argfile-alphabets beside the
// library's folder, in a build tree as in an installation. Comment lines start
// with '#', blank lines are skipped, and every other line is one alphabet of 92
// distinct characters from '!' to '~'; the file holds exactly 16 of them.

#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class InputFileParser {
public:
    InputFileParser() = default;
    InputFileParser(const InputFileParser&) = delete;
    InputFileParser& operator=(const InputFileParser&) = delete;

    // Reads the file; 0, 0x30a when it cannot be read or is not a regular
    // file, or 0x303 when a line holds a NUL byte (the file is refused whole:
    // a value would be cut short at it). Later texts name the file.
    int Parse(const char* fileName);
    // Reads the text of an argument file as Parse reads the file's; 0 or 0x303.
    int ParseText(const std::string& text);
    // Takes the password alphabets from the text of an alphabets file in
    // place of the file the setting names; name stands for the file in error
    // texts. False when they are unusable: GetPassword then answers 0x303.
    bool UseAlphabets(const std::string& text, const std::string& name);

    // The getters answer 0 or the code named and set the last-error text.
    // The key's first value; 0x302 (value unchanged) when it has none, with a
    // text naming the key and the file.
    int GetValue(std::string key, std::string& value);
    // The first value read as atoi does (no digits give 0); 0x302 when none.
    int GetValue(std::string key, int& value);
    // y, yes, 1 / n, no, 0 in any case; 0 with the flag unchanged when the key
    // has no value; 0x303 with the flag unchanged for any other text.
    int GetValue(std::string key, bool& flag);
    // The first value, then the code of VerifyTimeFormat (the value is stored
    // even when refused); 0 with the value unchanged when the key has none.
    int GetTime(std::string key, std::string& value);
    // The first value turned from the substitution form into clear text;
    // 0x302 when the key has none, 0x303 when the alphabets could not be read
    // or the value holds a character its alphabet lacks (it would turn into
    // no printable text), 0x305 when the stored value is longer than 127
    // characters (a text naming the key and the file). The value is unchanged
    // on every failure.
    int GetPassword(std::string key, std::string& value);
    // Replaces values with every value of the key in file order; 0x302 when none.
    int GetValues(std::string key, std::list<std::string>& values);
    // Appends every stored line (comments and key lines included); answers 0.
    int GetAllLines(std::list<std::string>& lines) const;
    // Whether the file holds the key line of key, with or without values.
    bool IsOptionSupplied(std::string key) const;
    // The keys the file's key lines open, in file order, each once; the empty key left out.
    std::vector<std::string> Keys() const;
    // Those of Keys() that no lookup (a getter, IsOptionSupplied) has asked
    // for: the keys the reading passed over.
    std::vector<std::string> KeysNotAsked() const;
    void GetLastError(std::string& text) const;

private:
    static constexpr int kAlphabets = 16;
    static constexpr int kAlphabetLength = 92;
    static constexpr size_t kPasswordBuffer = 128;

    static std::string_view Trim(std::string_view line);
    static int IndexOf(char c, const char* text, int n);
    // Turns n stored characters into clear text; out holds kPasswordBuffer
    // bytes and n is below that.
    void Decrypt(const char* in, char* out, unsigned long n) const;
    // Loads the alphabets from the file the setting names (else the shipped
    // one), or records in alphabetError_ why they are unusable; only the first
    // call reads them.
    void InitSeed();
    // The key's value block; null when the key has no value.
    const std::list<std::string>* Find(const std::string& key) const;
    void SetLastError(int code);
    // 0x302 with its text, which names the key and the file.
    int NoValue(const std::string& key);
    // " [file]" after "argument file" in a text; empty for a text read in memory.
    std::string FileName() const;

    std::map<std::string, std::list<std::string>> values_;
    mutable std::set<std::string> asked_;  // the keys a lookup asked for
    std::list<std::string> lines_;
    std::string lastError_;
    std::string fileName_;  // the file Parse read; empty for ParseText
    char alphabets_[kAlphabets][kAlphabetLength + 1] = {};
    bool alphabetsRead_ = false;
    std::string alphabetError_;  // empty when the alphabets are loaded
};
