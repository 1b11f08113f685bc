// QX_SaveLoad: writes, reads, hashes and deletes the save file that holds SaveData::Instance.
#pragma once

#include "core/SaveData.h"

#include <string>

class QX_SaveLoad {
public:
    static constexpr const char* kFileName = "SavedGame.json";

    // The data folder joined with "SavedGame.json".
    static std::string GetSavePath();
    // A record with the live record's values but an empty hash and an empty LevelPlayed: the text
    // that the hash is taken over.
    static SaveData SaveObjectCreator();
    // Lower-case hex SHA-256 of the text's bytes (64 characters).
    static std::string HashGenerator(const std::string& text);

    // Stamps the hash into the live record and replaces the file atomically. If the file cannot be
    // written, logs an error and leaves both the record (hash included) and the old file as they were.
    // Returns whether the file now holds the record.
    static bool SaveProgress();
    // Reads and checks the file into the live record, or creates it (see GameStart::InitializeGame).
    // A file that cannot be read at all is not taken for a tampered one: it is renamed to
    // SavedGame.json.unreadable and a new progress starts (without saving, if it cannot be renamed).
    static void LoadProgress();
    // Removes the file when there is one.
    static void DeleteProgress();

    // --- the file's text form ---
    // The record as the pretty-printed text that is hashed and stored (fixed two-space indent).
    static std::string ToJson(const SaveData& data);
    // Overwrites `data` with the keys present in `text`: absent keys keep their value, unknown keys
    // are ignored. False (with the reason in *error) when the text is not the record's JSON, e.g. it
    // does not parse or a value has the wrong type; `data` may then be partly overwritten.
    static bool FromJson(const std::string& text, SaveData& data, std::string* error = nullptr);
};
