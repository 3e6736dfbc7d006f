#pragma once

#include <QChar>

namespace kui {
class Form;
}

// The Enter key on the framework forms: in a classic data grid the selected column moves
// one to the right (wrapping to the first) and the key stays with the grid; in a memo,
// when memos are exempt, Enter is a line break; anywhere else the key is consumed and the
// focus moves to the next control in tab order. Other keys pass unchanged.
void applyEnterKeyRule(kui::Form *form, QChar &key, bool memoExempt);
