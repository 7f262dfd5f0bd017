// The program's locale: Chinese (China) for Qt's own dialogs, calendars and views.
#pragma once

class QFileDialog;

// Makes Chinese (China) the default locale of everything made afterwards. Whole numbers keep their
// plain digits (12345, not 12,345), as the program writes them itself; the program's own amounts
// and dates never depend on the locale.
void UseProgramLocale();

// Qt's file dialog writes sizes and dates in the system's locale and leaves "Folder" in English:
// this dialog shows them in the program's locale, dates in the program's own form.
void ShowFilesInProgramLocale(QFileDialog* dialog);
