// The headless runner's commands for the outside services and the files the game writes:
//   ad fill on|off   whether ad loads succeed from now on
//   ad watch         the rewarded video on screen plays to its end and earns its reward
//   ad close         the full-screen ad on screen is closed
//   net on|off       the device's network connection
//   save             prints the save file as it is on disk
//   events           prints analytics.jsonl as it is on disk
#pragma once

#include "engine/headless/Runner.h"

void RegisterServiceCommands(engine::headless::CommandTable& table);
