-- Card numbers, voucher numbers and type names are unique; commission rows carry where they came from.

-- One card per number, one loss-register row per card, one voucher per number, one type per name.
DROP INDEX IF EXISTS `idx_fkb_khkh`;
CREATE UNIQUE INDEX `idx_fkb_khkh` ON `fkb` (`khkh`);
DROP INDEX IF EXISTS `idx_gsb_khkh`;
CREATE UNIQUE INDEX `idx_gsb_khkh` ON `gsb` (`khkh`);
DROP INDEX IF EXISTS `idx_czpzb_czpzh`;
CREATE UNIQUE INDEX `idx_czpzb_czpzh` ON `czpzb` (`czpzh`);
DROP INDEX IF EXISTS `idx_fyklxb_klx`;
CREATE UNIQUE INDEX `idx_fyklxb_klx` ON `fyklxb` (`klx`);

-- Source of a commission row: "结帐" checkout (the checkout's inserts take the default), "办卡" card
-- issue, "报表" the commission report's rebuild, which deletes only its own rows.
ALTER TABLE `ygtcb` ADD COLUMN `tcly` VARCHAR(10) COLLATE NOCASE DEFAULT '结帐';
CREATE INDEX `idx_ygtcb_tcly` ON `ygtcb` (`tcly`);
