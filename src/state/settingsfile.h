#pragma once

#include <QString>

struct WorkingState;

// "initn2.quc" in the program folder, or on the transfer path while `dataOnTransferPath` is set.
QString settingsFilePath(const WorkingState &state);

// Reads the settings file. Result in `dialogResult`: unchanged on success, 27 when the user
// abandoned it at the file error prompt, or at once without a prompt when `dialogResult` was 1.
// Values read before a failure are kept.
void loadSettings(WorkingState &state);
// Writes all 56 items, replacing the file atomically; the same result rules as `loadSettings`.
void saveSettings(WorkingState &state);
// Reads the sibling's "konfig.quc" from the program folder into the settings and `pathChoices`.
// Always prompts on a failure.
void loadSiblingConfig(WorkingState &state);
