#pragma once
#include <QString>

// The program's version information, as the About window and the start window show it.
namespace XwVersion {
inline constexpr int Major = 4;
inline constexpr int Minor = 2;
inline constexpr int Revision = 7;
inline const QString ProductName = QStringLiteral("Vi Doza");
inline const QString LegalCopyright = QStringLiteral("Copyright (C) 1996-2024 WZ. All rights reserved.");
} // namespace XwVersion
