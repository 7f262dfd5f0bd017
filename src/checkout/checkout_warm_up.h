// The checkout made ready while the program is idle: its statements prepared, the GBK table built.
#pragma once

// Rehearses a cash bill and a stored-value card bill on one line of a room no one uses, each inside a
// transaction that is rolled back, so that every statement of the commit is prepared and cached and
// the first checkout is as fast as the others. Does nothing while a checkout's work tables hold rows.
// Never throws; the database is left as it was.
void WarmUpCheckout();
