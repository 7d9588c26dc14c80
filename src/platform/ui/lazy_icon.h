#pragma once
// An icon of the application's style that is made when it is first drawn or asked
// about: the style reads and decodes its pictures for each icon it makes, and most of a
// window's command icons are not on the screen at its first picture (menus, drop-downs,
// buttons in a toolbar's overflow). The style asked is the one in use when the icon is
// first needed.
#include <QIcon>
#include <QStyle>

QIcon LazyStandardIcon(QStyle::StandardPixmap aKind);
