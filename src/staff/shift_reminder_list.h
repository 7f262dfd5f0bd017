// The shift reminder's list: refills x_tsb with today's shifts whose booked hours are about to run out.
#pragma once

// One run: in one transaction, x_tsb receives every shift of today that is still watched (tzts
// and sfxb "否") and whose end, less the lead time reminderLeadMinutes, has come. A shift row whose start
// cannot be read is skipped. Throws, and changes nothing, while another transaction is open.
void RefillShiftReminderList();
