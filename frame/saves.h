// The three save files in "Save/": score ranking, hit ranking and the system
// record. Read once before the devices exist, written once at shutdown.
#pragma once

// Row and record operations on the file currently open in g.saveStream.
void readScoreRow(int row);
void writeScoreRow(int row);
void readHitRow(int row);
void writeHitRow(int row);
void readSystemRecord();
void writeSystemRecord();

void loadSaveFiles();
void writeSaveFiles();

// The file names, relative to the working directory.
extern const char* const kScoreSavePath;
extern const char* const kHitSavePath;
extern const char* const kSystemSavePath;
