/*
 * Checks the window, message queue, clock and cursor calls, first on the headless backend and then
 * on a real SDL window. recordingProc is installed as the window procedure and logs messages to
 * procCalls, so a test can tell a queued message from a delivered one. Queued messages wait for
 * peekMessage to take them out and dispatchMessage to pass them on, while destroyWindow calls the
 * procedure directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "tests/support/sdl_fixture.h"

namespace {

using namespace platform;

// Global because the procedure gets only the message; SetUp clears it so that no entry carries
// over between tests.
std::vector<MessageId> procCalls;

long recordingProc(MessageId message) {
  procCalls.push_back(message);
  // Puts WM_QUIT in the queue, which DestroyWindowRunsTheProcedureAtOnce then takes out.
  if (message == WM_DESTROY) postQuitMessage();
  return 0;
}

class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initPlatform(Backend::Headless));
    procCalls.clear();
    setWindowProc(recordingProc);
  }
  void TearDown() override {
    setWindowProc(nullptr);
    shutDownPlatform();
  }
};

TEST_F(HeadlessWindow, CounterIsInjectable) {
  int64_t f = 0, c = -1;
  ASSERT_TRUE(queryPerformanceFrequency(&f));
  EXPECT_EQ(f, 10000000);
  ASSERT_TRUE(queryPerformanceCounter(&c));
  EXPECT_EQ(c, 0);
  headless::setCounter(500);
  // At 10,000,000 ticks a second, 166666 ticks are one frame at 60 per second. 500 + 166666 =
  // 167166.
  headless::advanceCounter(166666);
  ASSERT_TRUE(queryPerformanceCounter(&c));
  EXPECT_EQ(c, 167166);
  idleBefore(c + 10000000);  // must not wait for a counter that never moves
  ASSERT_TRUE(queryPerformanceCounter(&c));
  EXPECT_EQ(c, 167166);
}

// The step is added before the value is returned, so the first read gives 166666 and not 0.
TEST_F(HeadlessWindow, AutoAdvanceAddsOnEveryRead) {
  headless::setAutoAdvance(166666);
  int64_t a, b;
  queryPerformanceCounter(&a);
  queryPerformanceCounter(&b);
  EXPECT_EQ(a, 166666);
  EXPECT_EQ(b, 333332);
  EXPECT_EQ(headless::counter(), 333332);  // the control itself does not advance
  headless::setAutoAdvance(0);
  queryPerformanceCounter(&a);
  EXPECT_EQ(a, 333332);
}

TEST_F(HeadlessWindow, FrequencyCanFail) {
  headless::setFrequency(0);
  // Starting from 123 shows that a failed query still writes 0.
  int64_t f = 123;
  EXPECT_FALSE(queryPerformanceFrequency(&f));
  EXPECT_EQ(f, 0);
  int64_t c;
  EXPECT_TRUE(queryPerformanceCounter(&c));
}

TEST_F(HeadlessWindow, RequestCloseQueuesOneWmClose) {
  Message m;
  EXPECT_FALSE(peekMessage(m));
  EXPECT_FALSE(closeRequested());
  headless::requestClose();
  headless::requestClose();
  pumpEvents();
  EXPECT_TRUE(closeRequested());
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
  // Taking WM_CLOSE out of the queue clears the request.
  EXPECT_FALSE(closeRequested());
  EXPECT_FALSE(peekMessage(m));
  // The failed peek left m as it was, so this still delivers WM_CLOSE.
  dispatchMessage(m);
  EXPECT_EQ(procCalls, std::vector<MessageId>{WM_CLOSE});
}

TEST_F(HeadlessWindow, DestroyWindowRunsTheProcedureAtOnce) {
  destroyWindow();
  EXPECT_EQ(procCalls, std::vector<MessageId>{WM_DESTROY});
  Message m;
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_QUIT);
  dispatchMessage(m);  // WM_QUIT reaches no procedure
  destroyWindow();     // the window is gone: no second WM_DESTROY
  EXPECT_EQ(procCalls, std::vector<MessageId>{WM_DESTROY});
}

// A second initPlatform on a running platform brings back the window but keeps the counter and the
// keys; after shutDownPlatform the counter starts from 0 again.
TEST_F(HeadlessWindow, StartingAgainKeepsWhatATestSetUp) {
  headless::setCounter(42);
  headless::setKey(DIK_Z, true);
  destroyWindow();
  ASSERT_TRUE(initPlatform(Backend::Headless));  // as the game's start-up does
  int64_t c = 0;
  queryPerformanceCounter(&c);
  EXPECT_EQ(c, 42);
  uint8_t keys[256];
  ASSERT_EQ(keyboardGetState(keys), DI_OK);
  EXPECT_EQ(keys[DIK_Z], 0x80);
  destroyWindow();  // the window is there again
  EXPECT_EQ(procCalls, (std::vector<MessageId>{WM_DESTROY, WM_DESTROY}));

  shutDownPlatform();
  ASSERT_TRUE(initPlatform(Backend::Headless));  // a fresh start resets it
  EXPECT_EQ(headless::counter(), 0);
}

TEST_F(HeadlessWindow, MessagesComeOutInOrder) {
  postQuitMessage();
  // Win32 would hold WM_QUIT back until the queue is empty; here it keeps its place.
  headless::requestClose();
  Message m;
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_QUIT);
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
}

TEST_F(HeadlessWindow, CursorState) {
  EXPECT_TRUE(headless::cursorShown());
  showCursor(false);
  EXPECT_FALSE(headless::cursorShown());
  EXPECT_EQ(sdlWindow(), nullptr);
}

class SdlWindow : public testsupport::SdlPlatformTest {
 protected:
  void SetUp() override {
    SdlPlatformTest::SetUp();
    if (IsSkipped()) return;
    procCalls.clear();
    setWindowProc(recordingProc);
  }
  void TearDown() override {
    setWindowProc(nullptr);
    SdlPlatformTest::TearDown();
  }
};

TEST_F(SdlWindow, WindowIsAnOpenGlWindowNamedVqr) {
  SDL_Window* w = static_cast<SDL_Window*>(sdlWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "V.Q.R");
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL);
  // The device makes its context on this window with these attributes.
  SDL_GLContext context = SDL_GL_CreateContext(w);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  int major = 0, minor = 0, profile = 0, depth = 0, doubled = 0;
  // SDL reads these from the current context, which SDL_GL_CreateContext set, so they must be read
  // before the context is deleted.
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubled);
  SDL_GL_DeleteContext(context);
  // 3.3 becomes 33, and a newer context such as 4.1 gives 41 and passes.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
  EXPECT_GE(depth, 24);
  EXPECT_EQ(doubled, 1);
  destroyWindow();
  EXPECT_EQ(sdlWindow(), nullptr);
  EXPECT_EQ(procCalls, std::vector<MessageId>{WM_DESTROY});
}

TEST_F(SdlWindow, SignalsAndQuitEventsBecomeWmClose) {
  std::raise(SIGTERM);
  Message m;
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // raise returns after the handler has run, so the signal and the SDL_QUIT event are both waiting
  // and must merge into one WM_CLOSE.
  std::raise(SIGINT);
  pumpEvents();
  EXPECT_TRUE(closeRequested());
  ASSERT_TRUE(peekMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
  EXPECT_FALSE(peekMessage(m));
}

}  // namespace
