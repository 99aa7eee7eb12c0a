#pragma once
class QApplication;

// The program's start and run: agreement, splash, language files, proxy
// dialog, main window, message loop. Answers the exit code: 0 after a normal
// end or a declined agreement, 1 when the start-up failed.
int RunProgram(QApplication &app);

// Registers the screens the main window makes by category.
void RegisterProgramScreens();
