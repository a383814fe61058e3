// The letter set's pictures, indexed by LetterCode.
#pragma once

constexpr int kLetterCount = 35;
extern const char* const kLetterFiles[kLetterCount];
