#pragma once

class QWidget;

/// The look the program's windows share: Verdana at 12 pixels (fontconfig substitutes DejaVu
/// Sans where Verdana is missing, and every text still fits its control), black on white.
void UseFormLook(QWidget& widget);
