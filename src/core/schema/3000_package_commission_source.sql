-- Package commission rows get their own source, so reopening a bill takes them back by source, not by name.
-- Rows stored before: a checkout row of a bill whose settled lines bear no line of its name was a package's.
UPDATE `ygtcb` SET `tcly` = '套餐'
    WHERE coalesce(`tcly`, '结帐') = '结帐' AND coalesce(`zdlsh`, '') NOT IN ('', '0')
    AND EXISTS (SELECT 1 FROM `ftxhmxb` l WHERE l.`reallsh` = `ygtcb`.`zdlsh`)
    AND NOT EXISTS (SELECT 1 FROM `ftxhmxb` l WHERE l.`reallsh` = `ygtcb`.`zdlsh` AND l.`xmmcbz` = `ygtcb`.`xmmc`);
