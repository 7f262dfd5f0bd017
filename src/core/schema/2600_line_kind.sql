-- The kind of a consumption line, set when the line is made: 'X' sold, 'T' return, 'Z' give-away, and 'R' a
-- return that its bill's checkout already wrote to the returns log (it comes back so when the bill is reopened).
-- The display name xmmcbz stays editable and no longer decides the kind. Every line table gets it, last.
ALTER TABLE `ftxhmxlsb` ADD COLUMN `mxlx` VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'X';
ALTER TABLE `ftjzmxlsb` ADD COLUMN `mxlx` VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'X';
ALTER TABLE `ftxhmxb` ADD COLUMN `mxlx` VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'X';
ALTER TABLE `ftqdbj` ADD COLUMN `mxlx` VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'X';
ALTER TABLE `ftxhmxlsb2` ADD COLUMN `mxlx` VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'X';

-- Lines stored before: the kind once from the tag of the display name. A settled return was logged by its checkout.
UPDATE `ftxhmxlsb` SET `mxlx` = CASE WHEN `xmmcbz` LIKE '%(赠送)' THEN 'Z' ELSE 'T' END
    WHERE `xmmcbz` LIKE '%(赠送)' OR `xmmcbz` LIKE '%(退单)';
UPDATE `ftjzmxlsb` SET `mxlx` = CASE WHEN `xmmcbz` LIKE '%(赠送)' THEN 'Z' ELSE 'T' END
    WHERE `xmmcbz` LIKE '%(赠送)' OR `xmmcbz` LIKE '%(退单)';
UPDATE `ftxhmxlsb2` SET `mxlx` = CASE WHEN `xmmcbz` LIKE '%(赠送)' THEN 'Z' ELSE 'T' END
    WHERE `xmmcbz` LIKE '%(赠送)' OR `xmmcbz` LIKE '%(退单)';
UPDATE `ftxhmxb` SET `mxlx` = CASE WHEN `xmmcbz` LIKE '%(赠送)' THEN 'Z' ELSE 'R' END
    WHERE `xmmcbz` LIKE '%(赠送)' OR `xmmcbz` LIKE '%(退单)';
UPDATE `ftqdbj` SET `mxlx` = CASE WHEN `xmmcbz` LIKE '%(赠送)' THEN 'Z' ELSE 'R' END
    WHERE `xmmcbz` LIKE '%(赠送)' OR `xmmcbz` LIKE '%(退单)';
