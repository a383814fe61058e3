// vqr-sim: runs the real game headless from a key script, for tests,
// benchmarks and reviews. Each frame is due at once; the trace has one JSON
// object per frame; screenshots come from the OpenGL device.
//
//   vqr-sim [--data DIR] [--seed N] [--frames N] [--keys FILE] [--set NAME=VALUE]...
//           [--at FRAME:NAME=VALUE]... [--trace FILE] [--fields A,B,...]
//           [--shot FRAME:FILE.png]...
//
// Script frame F begins with its keys and its --at assignments; then main
// loop passes run until the game has run one frame, and its trace line is
// written. While the game is paused, each poll of the pause loop takes the
// next script frame instead (keys and assignments, no trace line). When the
// frames run out the game is closed as a window close closes it: the save
// files are written.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/game_state.h"
#include "core/math.h"
#include "frame/main_loop.h"
#include "frame/sound_table.h"
#include "platform/d3dx.h"
#include "platform/platform.h"
#include "platform/recording_device.h"

namespace {

// Both ends count: "10-12 LEFT" holds LEFT in frames 10, 11 and 12. Ranges may overlap, and
// applyKeys then merges their keys.
struct KeyRange {
  long from, to;
  std::vector<std::string> keys;
};

// NAME=VALUE, looked up and checked before the run.
struct Assignment {
  // The field is resolved once, while arguments are parsed, so applying the assignment in mid-run
  // needs no name lookup and the text has already passed fieldAccepts.
  FieldInfo field;
  std::string text;
};

struct Options {
  std::string data = ".";
  uint32_t seed = 1;
  long frames = 600;
  std::string keysFile;
  std::vector<Assignment> sets;
  std::map<long, std::vector<Assignment>> ats;  // in command-line order within a frame
  // Filled together with ats, so every frame there has an entry here; it serves the check against
  // --frames at the end of parseArgs.
  std::map<long, std::string> atSpecs;          // the first --at of each frame, for messages
  std::string traceFile;
  // The fields traced by default. --fields replaces the whole list rather than adding to it.
  std::vector<std::string> fieldNames = {"gameMode", "modeClock", "playerState", "playerX",
                                         "playerY", "lives", "bombs", "score", "hitCount",
                                         "shotPower", "chargeGauge", "killCount", "waveIndex",
                                         "waveClock", "targetFps", "liveBulletCount",
                                         "liveShotCount", "bossPresent"};
  // One file for each frame: a second --shot for the same frame replaces the first.
  std::map<long, std::string> shots;
};

// Never returns, so callers carry on after a failed check without an else or a return of their
// own. The exit status is 2.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "vqr-sim: %s\nusage: vqr-sim [--data DIR] [--seed N] [--frames N] [--keys FILE] "
               "[--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... [--trace FILE] [--fields A,B,...] "
               "[--shot FRAME:FILE.png]...\n",
               why.c_str());
  std::exit(2);
}

// Empty parts are dropped: "A,,B" gives A and B, and an empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Frame numbers go up to a billion (about six months of play).
constexpr long kMaxFrames = 1000000000;

// A whole decimal number from min to max, digits only: no sign, spaces or
// trailing text, and nothing that overflows.
long parseWhole(const std::string& text, const std::string& context, const std::string& what, long min,
               long max) {
  // With at most 18 digits the value stays below 2^63, so strtol cannot overflow a 64-bit long and
  // the range test below sees the true number. Leading zeros count towards the 18.
  bool digits = !text.empty() && text.size() <= 18;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
  if (!digits || value < min || value > max) {
    usage(context + "bad " + what + " '" + text + "' (a whole number from " + std::to_string(min) + " to " +
          std::to_string(max) + ")");
  }
  return value;
}

// The keyboard names a script may use. validKey accepts a name by this table and applyKeys takes
// its code from it, so a key added here works in both.
const std::map<std::string, uint8_t>& keyCodes() {
  static const std::map<std::string, uint8_t> codes = {
      {"UP", platform::DIK_UP},       {"DOWN", platform::DIK_DOWN},  {"LEFT", platform::DIK_LEFT},
      {"RIGHT", platform::DIK_RIGHT}, {"Z", platform::DIK_Z},        {"X", platform::DIK_X},
      {"C", platform::DIK_C},         {"ENTER", platform::DIK_RETURN}, {"ESC", platform::DIK_ESCAPE},
      {"F12", platform::DIK_F12},     {"SPACE", platform::DIK_SPACE},
  };
  return codes;
}

bool isJoystickKey(const std::string& key) { return key.rfind("JOY.", 0) == 0; }

bool validKey(const std::string& key) {
  if (keyCodes().count(key)) return true;
  if (key == "JOY.LEFT" || key == "JOY.RIGHT" || key == "JOY.UP" || key == "JOY.DOWN") return true;
  // Exactly JOY.B0 to JOY.B9. applyKeys turns the sixth character straight into an array index, so
  // a looser test here would let it write outside its ten buttons.
  return key.size() == 6 && key.rfind("JOY.B", 0) == 0 && key[5] >= '0' && key[5] <= '9';
}

// Reads lines such as "10-20 LEFT+Z  # dodge": a frame or a range of frames, then the keys joined
// by plus signs without spaces, since just the second word is read. Lines that are blank once the
// comment is cut off are skipped but still counted, so messages give the line number in the file.
std::vector<KeyRange> readKeyScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) usage("cannot read key script " + path);
  std::vector<KeyRange> ranges;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string span, keys;
    if (!(words >> span)) continue;
    if (!(words >> keys)) usage("line " + std::to_string(lineNo) + ": no keys");
    KeyRange range;
    const size_t dash = span.find('-');
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    // Without a dash, find gives npos and substr takes the whole word. With one, both sides must
    // be numbers: "10-" and "-5" each leave an empty side, which parseWhole refuses.
    range.from = parseWhole(span.substr(0, dash), where, "frame", 1, kMaxFrames);
    range.to = dash == std::string::npos ? range.from
                                         : parseWhole(span.substr(dash + 1), where, "frame", 1, kMaxFrames);
    range.keys = split(keys, '+');
    for (const std::string& key : range.keys) {
      if (!validKey(key)) usage("line " + std::to_string(lineNo) + ": unknown key " + key);
    }
    ranges.push_back(range);
  }
  return ranges;
}

// Ends the run through usage when the name is unknown, so a returned field is one that lookupField
// has filled.
FieldInfo fieldNamed(const std::string& name, const std::string& context) {
  FieldInfo field;
  std::string why;
  if (!lookupField(name, &field, &why)) usage(context + why);
  return field;
}

// "NAME=VALUE" of --set or --at; `context` starts the messages.
Assignment parseAssignment(const std::string& text, const std::string& context) {
  // Splits at the first '=', so the value may contain more of them.
  const size_t eq = text.find('=');
  if (eq == std::string::npos) usage(context + "needs NAME=VALUE");
  Assignment a{fieldNamed(text.substr(0, eq), context), text.substr(eq + 1)};
  if (!fieldAccepts(a.field, a.text)) usage(context + "bad value for " + a.field.name + ": " + a.text);
  return a;
}

// Frames count from 1, as in the key script.
long parseAtFrame(const std::string& text, const std::string& context) {
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  // strtol leaves errno alone on success, so an old ERANGE would make a good number look too
  // large. There is no upper limit here beyond that of long; parseArgs compares the frame with
  // --frames later.
  errno = 0;
  const long frame = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
  if (!digits || errno == ERANGE || frame < 1) {
    usage(context + "bad frame '" + text + "' (frames count from 1)");
  }
  return frame;
}

Options parseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. Each call consumes one argument, which is why branches that need the value twice
    // keep it in v.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--data") {
      o.data = value();
    } else if (arg == "--seed") {
      o.seed = static_cast<uint32_t>(parseWhole(value(), "", "--seed", 0, UINT32_MAX));
    } else if (arg == "--frames") {
      o.frames = parseWhole(value(), "", "--frames", 1, kMaxFrames);
    } else if (arg == "--keys") {
      o.keysFile = value();
    } else if (arg == "--set") {
      const std::string v = value();
      o.sets.push_back(parseAssignment(v, "--set " + v + ": "));
    } else if (arg == "--at") {
      const std::string v = value();
      const std::string context = "--at " + v + ": ";
      const size_t colon = v.find(':');
      if (colon == std::string::npos) usage(context + "needs FRAME:NAME=VALUE");
      const long frame = parseAtFrame(v.substr(0, colon), context);
      // Assignments for one frame pile up in order, whereas emplace below keeps the first text
      // given for that frame.
      o.ats[frame].push_back(parseAssignment(v.substr(colon + 1), context));
      o.atSpecs.emplace(frame, v);
    } else if (arg == "--trace") {
      o.traceFile = value();
    } else if (arg == "--fields") {
      o.fieldNames = split(value(), ',');
    } else if (arg == "--shot") {
      const std::string v = value();
      // The first colon ends the frame number; later ones belong to the file name.
      const size_t colon = v.find(':');
      if (colon == std::string::npos || colon + 1 == v.size()) usage("--shot " + v + ": needs FRAME:FILE.png");
      const long frame = parseWhole(v.substr(0, colon), "--shot " + v + ": ", "frame", 1, kMaxFrames);
      o.shots[frame] = v.substr(colon + 1);
    } else {
      usage("unknown argument " + arg);
    }
  }
  // Checked after all arguments are read, because --frames may come after the --shot or --at it
  // limits.
  for (const auto& [frame, file] : o.shots) {
    if (frame > o.frames) {
      usage("--shot " + std::to_string(frame) + ":" + file + ": frame " + std::to_string(frame) +
            " lies past the last frame (--frames " + std::to_string(o.frames) + ")");
    }
  }
  for (const auto& [frame, spec] : o.atSpecs) {
    if (frame > o.frames) {
      usage("--at " + spec + ": frame " + std::to_string(frame) + " lies past the last frame (--frames " +
            std::to_string(o.frames) + ")");
    }
  }
  return o;
}

// main enters the data folder before it opens the trace or writes screenshots, so their paths are
// fixed against the starting folder first. An empty path stays empty, which main takes as no trace
// wanted. If the current folder cannot be read, the path stays relative.
std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

// ---- the run ----------------------------------------------------------------
Options options;
std::vector<KeyRange> script;
long scriptFrame = 0;  // the script frame whose keys are applied

// Runs in command-line order, so when two assignments name the same field in one frame, the later
// one stands.
void applyAssignments(long frame) {
  auto at = options.ats.find(frame);
  if (at == options.ats.end()) return;
  for (const Assignment& a : at->second) setFieldFromString(a.field, a.text);
}

// Builds the whole input state afresh for one frame: a key stays down while some range covers the
// frame and is released in the first frame that none covers. Buttons and keys of overlapping
// ranges add up, but each joystick axis holds one value, so of LEFT and RIGHT together the one
// read last wins.
void applyKeys(long frame) {
  platform::headless::clearKeys();
  int joyX = 0, joyY = 0;
  bool buttons[10] = {};
  for (const KeyRange& range : script) {
    if (frame < range.from || frame > range.to) continue;
    for (const std::string& key : range.keys) {
      auto code = keyCodes().find(key);
      if (code != keyCodes().end()) {
        platform::headless::setKey(code->second, true);
      } else if (key == "JOY.LEFT") {
        joyX = -1000;
      } else if (key == "JOY.RIGHT") {
        joyX = 1000;
      } else if (key == "JOY.UP") {
        joyY = -1000;
      } else if (key == "JOY.DOWN") {
        joyY = 1000;
      } else {
        // readKeyScript has let through no other names, so what remains here is JOY.B and a digit.
        buttons[key[5] - '0'] = true;
      }
    }
  }
  platform::headless::setJoystickAxes(joyX, joyY);
  for (int b = 0; b < 10; ++b) platform::headless::setJoystickButton(b, buttons[b]);
}

// Advances the same counter as the loop in main. If the game pauses in frame 10 and polls five
// times, the polls apply frames 11 to 15, the trace line still says 10, and the main loop goes on
// with 16. Screenshots asked for frames 11 to 15 are not taken. Running out of frames here
// requests the close, as otherwise a paused game would have no input left to wake it.
void onPausePoll() {
  ++scriptFrame;
  if (scriptFrame > options.frames) {
    platform::headless::requestClose();
    return;
  }
  applyKeys(scriptFrame);
  applyAssignments(scriptFrame);
}

std::string soundName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fields come first, then enemies, sounds and draws. The sounds and draws cover one script frame
// because main clears both records before running it.
void writeTraceLine(std::FILE* out, long frame, const std::vector<FieldInfo>& fields) {
  std::string line = "{\"frame\":" + std::to_string(frame);
  for (const FieldInfo& field : fields) {
    line += ",\"" + field.name + "\":" + fieldToJson(field);
  }
  line += ",\"enemies\":[";
  bool first = true;
  for (int slot = 0; slot < kEnemySlots; ++slot) {
    // Type 0 marks an unused slot. Each entry starts with its slot number, since skipping these
    // means its place in the list does not give it.
    if (g.enemyType[slot] == 0) continue;
    char buf[160];
    // Nine significant digits are enough to tell any two 32-bit floats apart, so traces can be
    // compared exactly.
    std::snprintf(buf, sizeof buf, "%s[%d,%d,%.9g,%.9g,%d]", first ? "" : ",", slot,
                  g.enemyType[slot], static_cast<double>(g.enemyX[slot]),
                  static_cast<double>(g.enemyY[slot]), g.enemyHp[slot]);
    line += buf;
    first = false;
  }
  line += "],\"sounds\":[";
  first = true;
  for (const auto& play : platform::headless::soundPlays()) {
    line += (first ? "\"" : ",\"") + soundName(play.file) + "\"";
    first = false;
  }
  line += "],\"draws\":";
  // Draws are null when there is no device or it is not a recording one.
  platform::RecordingDevice* recorder = g.d3dDevice ? platform::asRecording(g.d3dDevice) : nullptr;
  line += recorder ? std::to_string(recorder->drawCount()) : "null";
  line += "}\n";
  std::fputs(line.c_str(), out);
}

}  // namespace

int main(int argc, char** argv) {
  options = parseArgs(argc, argv);
  if (!options.keysFile.empty()) script = readKeyScript(options.keysFile);
  std::vector<FieldInfo> fields;
  // Names are resolved before the game starts, so a mistyped one ends the run at once.
  for (const std::string& name : options.fieldNames) fields.push_back(fieldNamed(name, "--fields: "));
  std::map<long, std::string> shots;
  for (const auto& [frame, file] : options.shots) shots[frame] = absolutePath(file);
  const std::string tracePath = absolutePath(options.traceFile);

  // From here on relative paths mean the data folder. The key script has been read already, and
  // the output paths are absolute.
  if (chdir(options.data.c_str()) != 0) usage("cannot enter data folder " + options.data);

  bool joystick = false;
  for (const KeyRange& range : script) {
    for (const std::string& key : range.keys) joystick = joystick || isJoystickKey(key);
  }

  LaunchOptions launch;
  launch.backend = platform::Backend::Headless;
  // Screenshots need real pixels; without them the recording device is enough and supplies the
  // draw counts.
  launch.device = shots.empty() ? platform::DeviceKind::Recording : platform::DeviceKind::OpenGL;
  launch.countDrawsOnly = true;

  resetGameState();
  if (!platform::initPlatform(platform::Backend::Headless)) usage("headless platform failed");
  platform::headless::setJoystickPresent(joystick);
  platform::headless::setAutoAdvance(1000000000);
  if (!startGame(launch)) {
    std::fprintf(stderr, "vqr-sim: start-up failed%s\n",
                 shots.empty() ? "" : " (screenshots need OpenGL: run under a virtual X server)");
    return 1;
  }
  // The seed and the --set values follow startGame, so whatever start-up stores in the same places
  // cannot overwrite them.
  seedRand15(options.seed);
  for (const Assignment& a : options.sets) setFieldFromString(a.field, a.text);
  setPausePollHook(onPausePoll);

  std::FILE* trace = nullptr;
  if (!tracePath.empty()) {
    trace = std::fopen(tracePath.c_str(), "w");
    if (!trace) usage("cannot write trace " + tracePath);
  }

  long framesTraced = 0;
  bool running = true;
  while (running && scriptFrame < options.frames) {
    ++scriptFrame;
    // A copy, because onPausePoll may move scriptFrame on during the passes below, while the trace
    // line and screenshot belong to the frame that began here.
    const long frame = scriptFrame;
    applyKeys(frame);
    applyAssignments(frame);
    platform::headless::clearSoundPlays();
    // The device is gone once the game has shut down: look it up each frame.
    if (platform::RecordingDevice* recorder = g.d3dDevice ? platform::asRecording(g.d3dDevice) : nullptr) {
      recorder->clearCalls();
    }
    // A pass may return without having run a frame, so passes repeat until the counter moves or
    // the game ends. The pass stands first in the condition so that running is up to date even
    // when the counter ends the loop.
    const long before = framesRun();
    while ((running = mainLoopPass()) && framesRun() == before) {
    }
    // The game ended without completing this frame, so it gets no trace line. If the last pass did
    // complete one, the line is written and the outer loop then stops.
    if (framesRun() == before) break;
    ++framesTraced;
    if (trace) writeTraceLine(trace, frame, fields);
    auto shot = shots.find(frame);
    if (shot != shots.end() && g.d3dDevice) {
      std::vector<uint8_t> rgba;
      // A failed screenshot is reported but does not stop the run or change its exit status.
      if (!g.d3dDevice->readPixels(rgba) ||
          !platform::writePng(shot->second.c_str(), platform::kScreenWidth, platform::kScreenHeight, rgba)) {
        std::fprintf(stderr, "vqr-sim: could not write %s\n", shot->second.c_str());
      }
    }
  }
  // Skipped when the game has already ended by itself. Otherwise passes go on until one reports
  // the end, which gives the game the chance to carry out its closing work.
  if (running) {
    platform::headless::requestClose();
    while (mainLoopPass()) {
    }
  }
  if (trace) std::fclose(trace);
  std::printf("vqr-sim: %ld frames run, gameMode %d, score %d\n", framesTraced, g.gameMode, g.score);
  platform::shutDownPlatform();
  return 0;
}
