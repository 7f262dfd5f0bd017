// The main window's menu tree: component names, captions, the windows they open and how.
#pragma once

#include <QString>

#include <vector>

enum class CloseMode { None, All, BoardStays };

struct MenuItemDef {
    const char* name; // component name, the objectName of the action
    const char* caption; // "-" for a separator
    const char* windowClass; // the task window's class, empty for help/about/exit/separators
    const char* windowCaption; // the window's caption
    CloseMode mode;
    bool neverShown;
};

struct MenuTopDef {
    const char* name;
    const char* caption;
    std::vector<MenuItemDef> items;
};

struct SpeedButtonDef {
    const char* name;
    const char* caption;
    const char* tests; // the menu item whose enabled state allows the button
    const char* command; // the command it runs
    bool neverShown;
};

const std::vector<MenuTopDef>& MainMenuTree();
const std::vector<SpeedButtonDef>& SpeedButtons();
// The item of the tree with this component name, or null.
const MenuItemDef* FindMenuItem(const QString& name);
