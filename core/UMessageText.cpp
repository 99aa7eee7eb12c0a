#include "UMessageText.h"

namespace {
TMessageTextProvider g_textProvider;
TButtonCaptionsProvider g_captionsProvider;
} // namespace

void SetMessageTextProvider(TMessageTextProvider provider)
{
    g_textProvider = std::move(provider);
}

QString MessageText(const QString &key)
{
    return g_textProvider ? g_textProvider(key) : key;
}

void SetMsgButtonCaptionsProvider(TButtonCaptionsProvider provider)
{
    g_captionsProvider = std::move(provider);
}

QString MsgButtonCaptions()
{
    return g_captionsProvider ? g_captionsProvider() : QStringLiteral("Yes;No;OK;Cancel");
}

int ShowMessageText(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return LocalizedMessageDlg(text, MessageText(QStringLiteral("MSG001")), type, buttons, MsgButtonCaptions());
}

int ShowMessageKey(const QString &key, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return ShowMessageText(MessageText(key), type, buttons);
}
