#include "UDataPacket.h"

// Placeholder until the web service's wire form lands.
QByteArray TDataPacket::Encode() const { return {}; }

bool TDataPacket::Decode(const QByteArray&, TDataPacket& out, QString* error) {
  out.Clear();
  if (error) *error = QStringLiteral("data packet form not available");
  return false;
}
