-- Commission rows are read by bill, by card and by source and date; nothing reads them by date or by staff name
-- alone. Those two indexes only cost every row written and deleted (a year's rebuild of the report writes and
-- deletes a hundred thousand and more).
DROP INDEX IF EXISTS `idx_ygtcb_rq`;
DROP INDEX IF EXISTS `idx_ygtcb_ygxm`;
