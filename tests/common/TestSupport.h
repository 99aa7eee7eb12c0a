#pragma once
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The eleven languages, in the program's order.
inline const QStringList kLanguages = {"English", "Japanese", "Chinese", "German", "Italian", "Korean",
                                       "French", "Spanish", "Portuguese", "Russia", "ChineseTraditional"};
