#pragma once
// Program version shown by the settings dialog's version page.
#define CRV_VERSION_TEXT "0.1.0"
