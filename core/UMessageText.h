#pragma once
// Message texts by key. The language object plugs itself in as the provider;
// until then a key answers itself and the button captions are English.
#include "UCommUnit.h"

#include <QString>
#include <functional>

using TMessageTextProvider = std::function<QString(const QString &key)>;
using TButtonCaptionsProvider = std::function<QString()>;

// An empty provider restores the default.
void SetMessageTextProvider(TMessageTextProvider provider);
QString MessageText(const QString &key);

// The captions of the Yes, No, OK and Cancel buttons joined by ";".
void SetMsgButtonCaptionsProvider(TButtonCaptionsProvider provider);
QString MsgButtonCaptions();

// The program's message box for a text or a message key: caption MSG001
// (the program's title), the button captions above. Answers the modal result.
int ShowMessageText(const QString &text, TMsgDlgType type = mtInformation,
                    TMsgDlgButtons buttons = mbOKOnly);
int ShowMessageKey(const QString &key, TMsgDlgType type = mtInformation,
                   TMsgDlgButtons buttons = mbOKOnly);
