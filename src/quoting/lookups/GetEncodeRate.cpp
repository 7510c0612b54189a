/*
 * Tries each step from 40 down to 1 on the shared kit encoder until VKTkey's key unscrambles to
 * the check text. The step that matches is recorded in Xwdeclr::VktKeyStep.
 */
#include "GetEncodeRate.h"

#include "Xwdeclr.h"
#include "db/Sql.h"

namespace lookups {

qint16 GetEncodeRate(const QSqlDatabase& conn, const QString& checkText)
{
    Encoder& encoder = Xwdeclr::KitEncoder();
    const QVariant key = db::scalar(conn, db::sqlText(conn, "SELECT {Key} FROM {VKTkey}"));
    Xwdeclr::VktKeyStep = 0;
    if (!key.isNull()) {
        const QString stored = key.toString();
        encoder.setEncode(false);
        for (qint16 step = 40; step >= 1; --step) {
            qint16 s = step;
            encoder.setRate(s);
            encoder.setInpString(stored);
            // Exact compare: the alphabet tells upper from lower case.
            if (encoder.OutString() == checkText) {
                Xwdeclr::VktKeyStep = step;
                return step;
            }
        }
    }
    // When nothing matches, the encoder is left at step 1 and 0 is returned, so callers can tell a
    // match from no match.
    qint16 one = 1;
    encoder.setRate(one);
    return 0;
}

} // namespace lookups
