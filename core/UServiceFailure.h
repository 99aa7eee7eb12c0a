#pragma once
// How a failed run through the web service is told to the user: what failed
// (no connection, no answer in time, a fault with its text, an answer that
// cannot be read, the user's cancel), in the user's language.
#include "UCommUnit.h"
#include "VEKWebService_qpwIntf.h"

#include <QString>

// The message of a service failure; empty for none.
QString ServiceFailureText(const TVEKServiceFailure &failure);

// Reports a failed run: the reason of the service failure noted since the
// run began (cleared once told), else the message of key.
int ShowRunFailure(const QString &key = QStringLiteral("ERRMSG999"), TMsgDlgType type = mtWarning);
