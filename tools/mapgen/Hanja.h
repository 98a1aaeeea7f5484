#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quillhaven::Tools {

// Where Debian's libhangul-data keeps its Hanja dictionary, read at run time (never copied into the
// project). Lines are "reading:spelling:comment", the usual spelling of a reading first. Its licence:
//
//   Copyright (c) 2005,2006 Choe Hwanjin. All rights reserved.
//   Redistribution and use in source and binary forms, with or without modification, are permitted
//   provided that the following conditions are met: 1. Redistributions of source code must retain
//   the above copyright notice, this list of conditions and the following disclaimer.
//   2. Redistributions in binary form must reproduce the above copyright notice, this list of
//   conditions and the following disclaimer in the documentation and/or other materials provided
//   with the distribution. 3. Neither the name of the author nor the names of its contributors may
//   be used to endorse or promote products derived from this software without specific prior
//   written permission.
//   THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS" AND ANY EXPRESS OR
//   IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND
//   FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT OWNER OR
//   CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
//   DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE,
//   DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY,
//   WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY
//   WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.
inline constexpr const char* DEBIAN_HANJA_TABLE = "/usr/share/libhangul/hanja/hanja.txt";

// Sino-Korean words of two or more syllables and their usual Hanja spelling, so a clue's words can be
// told apart by morpheme: 증인 is 證人, so a clue with 증인 carries the 證 of 위증.
class HanjaTable {
public:
    // Reads the table's text; lines that are no "reading:spelling" pair of the same length are skipped.
    void Read(std::string_view text);
    bool Load(const std::string& path);
    bool Empty() const { return spellings.empty(); }
    // The usual spelling (one character per syllable; a syllable without Hanja stays Hangul), or "".
    std::u32string SpellingOf(const std::u32string& reading) const;
    static constexpr std::size_t MAX_SYLLABLES = 6;

private:
    std::unordered_map<std::u32string, std::u32string> spellings;
};

}  // namespace Quillhaven::Tools
