-- An expense number names one document: a second save of the same number must not add a row.
DROP INDEX IF EXISTS `idx_x_zcb_djh`;
CREATE UNIQUE INDEX `idx_x_zcb_djh_unique` ON `x_zcb` (`djh`);
