/*
 * Gives the check button the switch pictures; drawing and clicking stay in the base class.
 */
#include "View/SwitchBtn.h"

SwitchBtn::SwitchBtn(QWidget* parent) : CheckBtn(StatePicture::switchButton(), parent) {}
