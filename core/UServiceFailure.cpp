/*
 * Picks a message by the kind of failure, with the detail filled in for timeouts and faults, and
 * shows it in place of the caller's own message.
 */
#include "UServiceFailure.h"

#include "UMessageText.h"

QString ServiceFailureText(const TVEKServiceFailure &failure)
{
    switch (failure.Kind) {
    case TVEKFailure::None:
        break;
    case TVEKFailure::Unreachable:
        return MessageText(QStringLiteral("SRVMSG001"));
    case TVEKFailure::Timeout:
        return MessageText(QStringLiteral("SRVMSG002")).arg(failure.Detail);
    case TVEKFailure::Fault:
        return MessageText(QStringLiteral("SRVMSG003")).arg(failure.Detail);
    case TVEKFailure::Unreadable:
        return MessageText(QStringLiteral("SRVMSG004"));
    case TVEKFailure::Cancelled:
        return MessageText(QStringLiteral("SRVMSG005"));
    }
    return QString();
}

int ShowRunFailure(const QString &key, TMsgDlgType type)
{
    const QString text = ServiceFailureText(LastVEKServiceFailure());
    // Cleared only after the text is built, so that a later run does not report this failure
    // again.
    ClearVEKServiceFailure();
    if (text.isEmpty())
        return ShowMessageKey(key, type);
    return ShowMessageText(text, mtWarning);
}
