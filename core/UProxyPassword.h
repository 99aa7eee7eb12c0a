#pragma once
// The proxy password in "System.ini": kept encrypted with a key of the
// user's own, stored in a file only that user can read (mode 0600) in the
// user's configuration folder.
#include <QString>

class TIniFile;

// The folder of the key file; tests point it elsewhere (empty: the user's
// configuration folder of the program).
void SetProxyKeyDir(const QString &dir);
QString ProxyKeyFile();

// The stored form of a password: "ENC1:" and base64 text. An empty password
// stays empty. Answers an empty text when no key can be made or kept.
QString ProtectProxyPassword(const QString &plain);

// The password of a stored value. A value that is not in the stored form
// (written by an older version) is the password as it stands (wasClear set).
// A stored form that cannot be opened (key lost, text damaged) answers false
// and an empty password.
bool UnprotectProxyPassword(const QString &stored, QString &plain, bool *wasClear = nullptr);

// [System] UserPassword through the above. An old clear value is read as it
// stands and written back protected. Writing answers false and leaves the
// file alone when the password cannot be protected (no key can be kept).
QString ReadProxyPassword(TIniFile &ini);
bool WriteProxyPassword(TIniFile &ini, const QString &plain);
