/* Stands for an ODBC driver library: the preload test only looks whether it was loaded. */
int xw_fake_odbc_driver = 1;
