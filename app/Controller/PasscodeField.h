#pragma once

class QLineEdit;

// A field a passcode is typed into, kept so that nothing of the passcode is left behind in memory
// that Qt frees without wiping. The field's text grows in place in a buffer given room
// beforehand, and so does its list of undo steps (one per keystroke, each with its character);
// emptying wipes the text and writes over those steps. What a field shows while its characters
// are visible is drawn from copies Qt makes and frees itself, out of reach here.
// Thread-safety: main thread only.
class PasscodeField {
public:
    PasscodeField() = delete;

    // Gives an empty field its room; called once a field is made.
    static void prepare(QLineEdit* field);
    // What from holds goes to to (whose text it replaces), and from is emptied.
    static void move(QLineEdit* from, QLineEdit* to);
    // Wipes and empties the field, which is then prepared again.
    static void empty(QLineEdit* field);
};
