-- Indexes for the reports that select settled lines by method, card, opening or item.
CREATE INDEX `idx_ftxhmxb_jzfs` ON `ftxhmxb` (`jzfs`);
CREATE INDEX `idx_ftxhmxb_khkh` ON `ftxhmxb` (`khkh`);
CREATE INDEX `idx_ftxhmxb_zdlsh` ON `ftxhmxb` (`zdlsh`);
CREATE INDEX `idx_ftxhmxb_xmmc` ON `ftxhmxb` (`xmmc`);
CREATE INDEX `idx_xhpzhhz_rq` ON `xhpzhhz` (`rq`);
CREATE INDEX `idx_x_xhckb_fjh` ON `x_xhckb` (`fjh`);
