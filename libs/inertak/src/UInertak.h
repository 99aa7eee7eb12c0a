#pragma once
// The library's exports. The host loads the library at run time, passes a
// widget of its own as AppHandle (the editor is modal over it) and the
// language name, and calls Closefrm before it unloads the library.
#define INERTAK_EXPORT extern "C" __attribute__((visibility("default")))

// Shows the list editor; true when it was closed with OK, and then the
// signed totals in kg and kg.m2. False without a QApplication or when the
// editor cannot be made; the two values are then left alone.
INERTAK_EXPORT bool GetMoment(void *AppHandle, double *Mass, double *Inertia, const char *Language);
// Saves the list to "Momenttemp.XML" in the program folder.
INERTAK_EXPORT void WriteMomentData(void *AppHandle, const char *Language);
// Replaces the list by "Momenttemp.XML" of the program folder and deletes
// the file.
INERTAK_EXPORT void ReadMomentData(void *AppHandle, const char *Language);
// Frees the editor, its data module and connection, and the settings.
INERTAK_EXPORT void Closefrm();

class TFrmMoment;
// The library's editor (nullptr until an export made it); for tests.
TFrmMoment *InertakEditor();
