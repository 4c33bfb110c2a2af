#pragma once
// The program's three real windows on the offscreen platform, over a
// program folder, for the benchmarks of the reading path.

#include "TopicGenerator.h"

#include <string>

// Creates the application object and Form1 (with its create event), Form2
// and Form3, and points ProgramDir at Folder (ending with '/').
void OpenBook(const std::string& Folder);
void CloseBook();

// Fills the contents list from the folder's catalogue, as the topic
// selection does, and makes its row the current topic, with its header read.
void ChooseTopic(int Row);

// Turns to the last pair of the current topic, as the last page button does.
void GoToLastPair();

// Empty when the book shows the last pair of Topic as it must; otherwise
// what is wrong.
std::string LastPairFault(const TGeneratedTopic& Topic);
