#pragma once
// Shared by the chrome tests.
#include <QList>
#include <QUrl>
#include <cstdint>
#include <ostream>

#include "app/AppSettings.h"
#include "kit/SettingsRects.h"

using namespace quarvel;

// Every address handed to QDesktopServices::openUrl for mailto, http and https while the
// tests run; nothing is really opened.
QList<QUrl>& OpenedUrls();

