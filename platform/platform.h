// The platform layer: window and messages, performance counter, keyboard and
// joystick, sound, message box and files. Two backends sit behind it, chosen
// at start-up: SDL (a real window, devices and sound card) and headless (no
// window, GPU or sound card; tests drive the counter and the input states and
// read back every sound play).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

enum class Backend { Sdl, Headless };

// Brings the backend up. For Sdl this opens the full-screen window "V.Q.R"
// (640 x 480 picture kept at 4:3 with black bars; VQR_WINDOWED=1 makes it a
// 640 x 480 window), for Headless it only resets the injectable state.
// Called again for the backend that is already up, it keeps everything (so a
// test can set up the headless state, then run the game's start-up). Returns
// false when the window cannot be made.
bool initPlatform(Backend backend);
// Closes everything; the headless records stay readable until the next
// initPlatform.
void shutDownPlatform();
Backend currentBackend();
// The SDL_Window* of the SDL backend (the GL device makes its context on it);
// null when headless or once the window is destroyed.
void* sdlWindow();

// ---- Window and messages -------------------------------------------------
enum MessageId : uint32_t {
  WM_NULL = 0,
  WM_DESTROY = 2,
  WM_CLOSE = 0x10,
  WM_QUIT = 0x12,
};

struct Message {
  MessageId message = WM_NULL;
};

// The game's window procedure; the layer calls it from dispatchMessage and
// from destroyWindow.
using WindowProc = long (*)(MessageId message);
void setWindowProc(WindowProc proc);

// Pumps the backend's event queue and removes one pending message, if any.
// Closing the window, SIGINT and SIGTERM arrive as WM_CLOSE (one at a time:
// a close request while one is still queued adds nothing).
bool peekMessage(Message& out);
// Calls the window procedure; WM_QUIT and messages after destroyWindow reach
// no procedure.
void dispatchMessage(const Message& msg);
// Runs the window procedure with WM_DESTROY at once (as DestroyWindow does).
void destroyWindow();
void postQuitMessage();
// Pumps events without removing the game's messages: the pause loop calls it
// so that a close request during a pause is still seen.
void pumpEvents();
// True once a close request (window close, SIGINT, SIGTERM) has arrived and
// not yet been taken out by peekMessage.
bool closeRequested();

void showCursor(bool show);
// An error box with UTF-8 text and caption (stderr on the headless backend).
void messageBox(const char* text, const char* caption);

// ---- Performance counter ---------------------------------------------------
bool queryPerformanceFrequency(int64_t* frequency);
bool queryPerformanceCounter(int64_t* counter);
// Gives the processor back while the deadline is more than about 2 ms away;
// returns at once when it is closer (the caller then polls the counter).
void idleBefore(int64_t deadline);

// ---- Keyboard and joystick ---------------------------------------------------
// Key codes are DirectInput scan codes; a pressed key reads 0x80. The keyboard
// and a joystick opened by joystickOpen start acquired; reads of an
// unacquired device give DIERR_NOTACQUIRED and leave the state as it was.
enum KeyCode : uint8_t {
  DIK_ESCAPE = 0x01,
  DIK_RETURN = 0x1C,
  DIK_Z = 0x2C,
  DIK_X = 0x2D,
  DIK_C = 0x2E,
  DIK_SPACE = 0x39,
  DIK_F12 = 0x58,
  DIK_UP = 0xC8,
  DIK_LEFT = 0xCB,
  DIK_RIGHT = 0xCD,
  DIK_DOWN = 0xD0,
};

enum InputResult : int32_t {
  DI_OK = 0,
  DIERR_INPUTLOST = 1,
  DIERR_NOTACQUIRED = 2,
};

// Same field order and size as the 80-byte joystick state the game reads.
struct JoystickState {
  int32_t lX, lY, lZ;
  int32_t lRx, lRy, lRz;
  int32_t rglSlider[2];
  uint32_t rgdwPOV[4];
  uint8_t rgbButtons[32];
};
static_assert(sizeof(JoystickState) == 80, "joystick state is 80 bytes");

InputResult keyboardGetState(uint8_t state[256]);
InputResult keyboardAcquire();
void keyboardUnacquire();

// The first joystick present; false when there is none. Unplugged, it reads
// DIERR_INPUTLOST until joystickAcquire opens the first joystick present again.
bool joystickOpen();
bool joystickAttached();
InputResult joystickPoll();
InputResult joystickGetState(JoystickState* state);
InputResult joystickAcquire();
void joystickUnacquire();
void joystickClose();

// SDL scancode (a key position) -> DirectInput code, 0 for keys without one.
// Keypad keys have their own codes: keypad Enter and arrows are not Enter and
// the arrow keys.
uint8_t scancodeToKeyCode(int sdlScancode);
// SDL axis value (-32768..32767) -> -1000..1000, both extremes reached.
int32_t scaleJoystickAxis(int16_t value);

// ---- Sound ----------------------------------------------------------------
struct SoundSegment;  // a loaded WAV; null = empty segment
struct AudioPath;     // a mixing path with its own volume

// Opens the sound card on the SDL backend (64 mixing channels); without one,
// or on the headless backend, every sound call still works and plays nothing
// aloud. Audio paths are numbered 0, 1, ... in creation order from here.
void audioInit();
void audioCloseDown();
void setMasterVolume(int32_t hundredthsDb);
AudioPath* createAudioPath();
void releaseAudioPath(AudioPath* path);
void audioPathSetVolume(AudioPath* path, int32_t hundredthsDb, int32_t durationMs);
// Works without an audio device too (plays are then silent). The path goes
// through resolvePath; only a plain file of RIFF/WAVE data is read. Missing
// file: null. A file that is refused (not a plain file, not WAVE data, or too
// large in the mixer's format, 44100 Hz 16-bit stereo) gives null and one
// stderr line; without a device the same files are refused.
SoundSegment* loadSegment(const char* path);
// The largest sound file read.
constexpr size_t kMaxSoundFileBytes = size_t(32) << 20;
// What one sound may take while it is converted to the mixer's format, and
// what all loaded sounds may take in it together; far above the game's own
// (under 1 MiB in all).
constexpr uint64_t kMaxSoundBytes = uint64_t(64) << 20;
constexpr uint64_t kSoundBudgetBytes = uint64_t(256) << 20;
void releaseSegment(SoundSegment* segment);
// Plays as a secondary segment: plays of one sound may overlap. An empty
// segment plays nothing.
void playSegmentSecondary(SoundSegment* segment, AudioPath* path);
void stopAllSounds();
// Gain as a linear factor from hundredths of a decibel.
float gainFromHundredthsDb(int32_t hundredthsDb);

// ---- Files ------------------------------------------------------------------
// The exact path when it exists, else the first match found by comparing each
// component case-insensitively; the path unchanged when nothing matches.
std::string resolvePath(const std::string& path);
// fopen through resolvePath.
FILE* openFile(const std::string& path, const char* mode);

// Which file a name reached: the same for every spelling of it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
  bool operator<(const FileIdentity& o) const {
    return device != o.device ? device < o.device : inode < o.inode;
  }
};

enum class FileStatus {
  Opened,        // open (or read, after readAll)
  Missing,       // no such file
  NotPlainFile,  // a folder, a FIFO, a device...: never read as data
  TooLarge,      // larger than the reader takes
  Unreadable,    // a read failed
};
// What a status says, for the player's stderr ("not a plain file" ...).
const char* fileStatusText(FileStatus status);

// A data file of the game (picture, sound, model), found through resolvePath
// once. It is opened non-blocking and must be a plain file, so a name that
// reaches a FIFO or a device never stalls the game.
class DataFile {
 public:
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  FileStatus status() const { return status_; }
  bool isOpen() const { return status_ == FileStatus::Opened; }
  FileIdentity identity() const { return identity_; }
  uint64_t size() const { return size_; }  // as the file system gives it
  // The file from the start, as much as its size when opened; TooLarge past
  // maxBytes (bytes left empty). Opened when the read succeeds.
  FileStatus readAll(size_t maxBytes, std::vector<uint8_t>& bytes);

 private:
  int fd_ = -1;
  FileStatus status_ = FileStatus::Missing;
  FileIdentity identity_;
  uint64_t size_ = 0;
};

// ---- Headless controls (tests and vqr-sim) -------------------------------------
namespace headless {

void setCounter(int64_t value);
void advanceCounter(int64_t delta);
int64_t counter();
// Every read of the counter first adds step (0 = off): with a large step each
// frame is due at once.
void setAutoAdvance(int64_t step);
// Default 10,000,000. 0 = queryPerformanceFrequency fails (the counter itself
// can still be read). idleBefore never waits on this backend.
void setFrequency(int64_t frequency);

void setKey(uint8_t code, bool down);
void clearKeys();
// Makes the next keyboard read report DIERR_INPUTLOST once.
void loseKeyboard();

void setJoystickPresent(bool present);
void setJoystickAxes(int32_t x, int32_t y);
void setJoystickButton(int button, bool down);

// Queues a close request as if the window had been closed.
void requestClose();

// The state last set by showCursor (true at start).
bool cursorShown();
// When on, loadSegment gives a segment for any path without reading a file,
// so that a game run without its sound files still records every play.
void setFakeSegments(bool on);

struct SoundPlay {
  std::string file;  // the path the segment was loaded from
  int path;          // index of the audio path in creation order, -1 for none
  int32_t volume;    // the path's volume at the time of the play
};
const std::vector<SoundPlay>& soundPlays();
void clearSoundPlays();

}  // namespace headless

}  // namespace platform
