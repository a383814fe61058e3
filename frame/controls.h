// The seven logical controls (up, down, left, right, shot, power shot, bomb),
// read from the keyboard or the joystick and handed to the current mode's
// handlers with their latches and held-frame counters.
#pragma once

// Frame step 2 (only while a joystick is present): the pressed flags of
// buttons 0 to 9 for this frame; a pressed button selects the joystick and,
// on the options screen, is assigned to the button line under the cursor.
void scanJoystickButtons();

// Frame step 4: runs every control of the selected device in order.
void runControls();

// This frame's pressed flag of joystick button 0 to 9 (false for others).
bool joystickButtonDown(int button);
